#pragma once
// Writes a node tree as one line of JSON, and names the running screen: how tests, the headless runner and the
// hosts read the scene graph.

#include <string>
#include <string_view>

namespace engine {

class Node;

/// {"type":..,"class":..,"file":..,"text":..,"tag":..,"x":..,"y":..,"w":..,"h":..,"ax":..,"ay":..,"sx":..,"sy":..,
///  "rot":..,"op":..,"color":[r,g,b],"z":..,"visible":..,"actions":..,"children":[...]} with children in
/// drawing order.
std::string dumpNodeJson(const Node& node);
/// Escapes a string for JSON (quotes included).
std::string jsonString(std::string_view s);
/// The class name of the running screen: the running scene's first child of a game class, else the scene's
/// kind ("Scene"), or "none" while no scene runs.
std::string runningScreenName();
/// The shortest text that reads back as `v` ("0.5", "100000"; tiny values in exponent form; "null" if not finite).
std::string jsonNumber(float v);

}  // namespace engine
