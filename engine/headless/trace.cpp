// Trace lines for audio calls, scene starts, log lines and scene dumps.

#include "engine/headless/trace.h"

#include <cstdio>

#include "engine/node.h"
#include "engine/scene_dump.h"

namespace engine {

// Builds each trace line in two parts. The event methods turn their arguments into a string of
// extra JSON fields, and line() puts the time and event name in front, closes the object and
// flushes. Those fields are pasted in as they are, so a non-empty string must start with a comma
// and have its texts already quoted.
std::string TraceWriter::formatTime(double t) {
    char buf[48];
    // Times that would round to zero are printed from a plain 0.0, so -0.0002 gives "0.000" and
    // not "-0.000".
    std::snprintf(buf, sizeof buf, "%.3f", t < 0.0005 && t > -0.0005 ? 0.0 : t);
    return buf;
}

void TraceWriter::line(double t, std::string_view ev, const std::string& fields) {
    out_ << "{\"t\":" << formatTime(t) << ",\"ev\":" << jsonString(ev) << fields << "}\n";
    out_.flush();
}

void TraceWriter::audio(double t, const AudioCall& call) {
    std::string f = ",\"call\":" + jsonString(call.call);
    if (call.call == "play") {
        f += ",\"file\":" + jsonString(call.file);
        f += call.loop ? ",\"loop\":true" : ",\"loop\":false";
        if (call.channel == "effect") {
            f += ",\"pitch\":" + jsonNumber(call.pitch);
            f += ",\"pan\":" + jsonNumber(call.pan);
            f += ",\"gain\":" + jsonNumber(call.gain);
            // Unlike "loop", this field is left out when false.
            if (call.take) {
                f += ",\"take\":true";
            }
        }
    } else if (call.call == "volume") {
        f += ",\"value\":" + jsonNumber(call.value);
    }
    // The channel becomes the event name, so a call on "music" is traced with "ev":"music".
    line(t, call.channel, f);
}

void TraceWriter::scene(double t, const Node& scene) {
    std::string f = ",\"layers\":[";
    bool first = true;
    for (const Ref<Node>& child : scene.children()) {
        if (!first) {
            f += ',';
        }
        first = false;
        f += jsonString(child->className());
    }
    f += ']';
    line(t, "scene", f);
}

void TraceWriter::log(double t, LogPriority priority, std::string_view tag, std::string_view message) {
    line(t, "log",
         ",\"prio\":" + jsonString(priorityName(priority)) + ",\"tag\":" + jsonString(tag) +
             ",\"msg\":" + jsonString(message));
}

void TraceWriter::dump(double t, const Node* root) {
    // The node's dump is already JSON and goes in unquoted; without a root the field holds a bare
    // null.
    line(t, "dump", ",\"root\":" + (root != nullptr ? dumpNodeJson(*root) : std::string("null")));
}

}  // namespace engine
