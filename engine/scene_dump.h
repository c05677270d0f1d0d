#pragma once
// Writes a node tree as one line of JSON: how tests and the headless runner read the scene graph.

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
/// The shortest text that reads back as `v` ("0.5", "100000"; tiny values in exponent form; "null" if not finite).
std::string jsonNumber(float v);

}  // namespace engine
