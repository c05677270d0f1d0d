#pragma once
// The headless runner's trace: one JSON object per line, each with the virtual time "t" and the event "ev".

#include <ostream>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/recording_audio.h"

namespace engine {

class Node;

/// Writes trace lines to a stream (flushed after each line so a crash still leaves the trace so far).
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    /// {"ev":"music"|"effect","call":...} with the call's fields.
    void audio(double t, const AudioCall& call);
    /// {"ev":"scene","layers":[class names of the scene's direct children]}.
    void scene(double t, const Node& scene);
    /// {"ev":"log","prio":...,"tag":...,"msg":...}.
    void log(double t, LogPriority priority, std::string_view tag, std::string_view message);
    /// {"ev":"dump","root":NODE or null}.
    void dump(double t, const Node* root);

    /// Virtual seconds with three decimals, as the "t" field shows them.
    static std::string formatTime(double t);

private:
    void line(double t, std::string_view ev, const std::string& fields);
    std::ostream& out_;
};

}  // namespace engine
