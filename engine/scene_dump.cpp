// One-line JSON dumps of node trees, the JSON string and number formatting they share with the trace, and the
// running screen's name.

#include "engine/scene_dump.h"

#include <cmath>
#include <cstdio>

#include "engine/director.h"
#include "engine/float_text.h"
#include "engine/layer.h"
#include "engine/node.h"

namespace engine {

// Builds each dump by appending to one string that a depth-first walk passes down, so a node's
// children are written inside its own object. Text fields go through the escaper and float fields
// through the number formatter, while integers are printed directly. Line breaks inside a text are
// escaped, which is what keeps a whole tree on one line. The screen name is looked up separately,
// among the running scene's direct children.
std::string jsonString(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (const char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(ch)));
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(float v) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) {
        return "null";
    }
    // Zero is excluded so that it keeps the fixed form. 0.00005 and -0.00005 both count as tiny,
    // while exactly 1e-4F does not.
    const bool tiny = v != 0.0F && std::fabs(v) < 1e-4F;
    return shortestFloatText(v, tiny ? FloatNotation::General : FloatNotation::Fixed);
}

namespace {

void dumpInto(std::string& out, const Node& n) {
    const Rgb c = n.color();
    const Vec2 p = n.position();
    const Vec2 a = n.anchorPoint();
    const Size s = n.contentSize();
    out += "{\"type\":";
    out += jsonString(n.kind());
    out += ",\"class\":" + jsonString(n.className());
    out += ",\"file\":" + jsonString(n.fileName());
    out += ",\"text\":" + jsonString(n.text());
    out += ",\"tag\":" + std::to_string(n.tag());
    out += ",\"x\":" + jsonNumber(p.x);
    out += ",\"y\":" + jsonNumber(p.y);
    out += ",\"w\":" + jsonNumber(s.width);
    out += ",\"h\":" + jsonNumber(s.height);
    out += ",\"ax\":" + jsonNumber(a.x);
    out += ",\"ay\":" + jsonNumber(a.y);
    out += ",\"sx\":" + jsonNumber(n.scaleX());
    out += ",\"sy\":" + jsonNumber(n.scaleY());
    out += ",\"rot\":" + jsonNumber(n.rotation());
    out += ",\"op\":" + std::to_string(n.opacity());
    out += ",\"color\":[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
    out += ",\"z\":" + std::to_string(n.localZOrder());
    out += n.isVisible() ? ",\"visible\":true" : ",\"visible\":false";
    out += ",\"actions\":" + std::to_string(n.numberOfRunningActions());
    out += ",\"children\":[";
    // The comma goes before each child but the first, so a node without children gives an empty
    // array.
    bool first = true;
    for (const Ref<Node>& child : n.children()) {
        if (!first) {
            out += ',';
        }
        first = false;
        // Recursion goes as deep as the tree does.
        dumpInto(out, *child);
    }
    out += "]}";
}

}  // namespace

std::string dumpNodeJson(const Node& node) {
    std::string out;
    dumpInto(out, node);
    return out;
}

std::string runningScreenName() {
    const Scene* scene = Director::instance().runningScene();
    if (scene == nullptr) {
        return "none";
    }
    // Children with an empty class name are passed over, and grandchildren are not searched.
    for (const Ref<Node>& child : scene->children()) {
        if (std::string name = child->className(); !name.empty()) {
            return name;
        }
    }
    return std::string(scene->kind());
}

}  // namespace engine
