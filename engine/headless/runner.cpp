// The headless runner: parses options and script, launches the game on a HeadlessHost, plays the script's
// events on the virtual clock and writes the trace.

#include "engine/headless/runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/assets.h"
#include "engine/capture.h"
#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/headless/mix_file.h"
#include "engine/headless/script.h"
#include "engine/headless/script_host.h"
#include "engine/headless/sound_check.h"
#include "engine/headless/trace.h"
#include "engine/host_start.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "engine/wav_file_capture.h"

namespace engine {

namespace {

/// The runner's host as a script sees it: touches and taps on the virtual clock, dumps into the trace.
class RunnerScriptHost final : public ScriptHost {
public:
    // Both objects are held by reference and must outlive this adapter; play() creates it after
    // them and drops it before they go.
    RunnerScriptHost(HeadlessHost& host, TraceWriter& trace) : host_(host), trace_(trace) {}
    void touch(TouchPhase phase, Vec2 design, int finger) override { host_.touch(phase, design, finger); }
    void tap(Vec2 design, int finger) override { host_.tap(design, finger); }
    void backKey() override { host_.backKey(); }
    void background() override { host_.background(); }
    void foreground() override { host_.foreground(); }
    void dump() override { trace_.dump(host_.time(), host_.scene()); }
    void resizeWindow(Size pixels) override { host_.resizeWindow(pixels); }

private:
    HeadlessHost& host_;
    TraceWriter& trace_;
};

constexpr std::string_view kProgram = "pomvilla-headless";
constexpr std::string_view kUsage =
    "usage: pomvilla-headless [--script FILE] [--trace FILE] [--fps N] [--microphone WAV] [--audio-out FILE]";

// Frames per virtual second: at least one frame a second, and a bounded number of frames in a script's hour.
constexpr double kMinFps = 1.0;
constexpr double kMaxFps = 1000.0;

// An unset field selects the default: the script from standard input, the trace to standard
// output, no microphone file and no sound file.
struct Options {
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::optional<std::string> microphone;  // a WAV file the microphone hears
    std::optional<std::string> audioOut;
    double fps = 60.0;
    bool help = false;
};

// Accepts both --name=value and --name value, and a repeated option keeps its last value. Help
// does not end the loop, so a bad option after --help is still reported. On failure `error` holds
// the message and the result is empty.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first equals sign only, so --trace=a=b gives the name --trace and the
        // value a=b.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name != "--script" && name != "--trace" && name != "--fps" && name != "--microphone" &&
            name != "--audio-out") {
            error = "unknown option " + quotedExcerpt(args[i]) + "; " + std::string(kUsage);
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value; " + std::string(kUsage);
                return std::nullopt;
            }
            value = args[++i];
        }
        if (name == "--script") {
            o.script = *value;
        } else if (name == "--trace") {
            o.trace = *value;
        } else if (name == "--microphone") {
            o.microphone = *value;
        } else if (name == "--audio-out") {
            // An empty name would leave MixFile writing to a file called just .part.
            if (value->empty()) {
                error = "option --audio-out needs a file name; " + std::string(kUsage);
                return std::nullopt;
            }
            o.audioOut = *value;
        } else {
            const std::string& text = *value;
            const char* end = text.data() + text.size();
            double fps = 0.0;
            const auto res = std::from_chars(text.data(), end, fps);
            // The whole text must be consumed, so 60fps is refused. The range test is written as a
            // negation so that NaN, which from_chars accepts, fails it too.
            if (res.ec != std::errc() || res.ptr != end || !(fps >= kMinFps && fps <= kMaxFps)) {
                error =
                    "option --fps expects a number of frames per second from 1 to 1000, got " + quotedExcerpt(*value);
                return std::nullopt;
            }
            o.fps = fps;
        }
    }
    return o;
}

/// Plays the parsed script on a fresh host and writes the trace (and, given `mix`, the sound); returns the exit
/// status.
int play(const Script& script, const Options& options, std::ostream& traceStream, MixFile* mix,
         const RunnerHooks& hooks) {
    // The steps run in order: redirect the process-wide hooks, start the host, play the commands,
    // stop the host, put the hooks back. The lambdas below capture locals of this function by
    // reference, so none may stay installed after it returns.
    const double fps = options.fps;
    TraceWriter trace(traceStream);
    std::unique_ptr<CaptureBackend> previousCapture;
    if (options.microphone) {
        previousCapture = setCapture(std::make_unique<WavFileCapture>(*options.microphone));
    }
    std::optional<HeadlessHost> headless;
    // Reads zero until openHost creates the host, so lines logged earlier are stamped 0 instead of
    // reaching into an empty optional.
    const auto now = [&headless] { return headless ? headless->time() : 0.0; };
    setRandomSource(nullptr);  // without a seed in the script, the system source
    LogSink previousSink = setLogSink(
        [&trace, &now](LogPriority p, std::string_view tag, std::string_view msg) { trace.log(now(), p, tag, msg); });
    // Each sound is loaded after its trace line, so a damaged file's log line follows the call that played it.
    // When the mix is written, its mixer loads the sounds (with the same loader, so the same lines).
    SoundCheck sounds;

    HostStart start;
    start.assetRoot = script.assets ? *script.assets : hooks.defaultAssets;
    start.seed = script.seed;
    start.createApplication = hooks.startApplication;
    start.destroyApplication = hooks.stopApplication;
    start.openHost = [&headless, &script, fps](const GlContextAttributes&, std::string&) {
        headless.emplace(script.window, 1.0 / fps);
        // Nothing is drawn: pictures are sized from their headers and decoded only if their pixels are read.
        TextureCache::instance().setSizesOnly(true);
        return true;
    };
    // Dereferences the host, so openHost must have run first. Each audio call goes to the trace
    // and then to exactly one player: the mix if there is one, otherwise the sound check.
    start.attach = [&headless, &trace, &now, &sounds, mix] {
        HeadlessHost& host = *headless;
        host.audio().onCall = [&trace, &now, &sounds, mix](const AudioCall& c) {
            trace.audio(now(), c);
            if (mix != nullptr) {
                mix->heard(c);
            } else {
                sounds.heard(c);
            }
        };
        host.audio().soundSeconds = [&sounds, mix](const std::string& file) {
            return mix != nullptr ? mix->seconds(file) : sounds.seconds(file);
        };
        if (mix != nullptr) {
            // Mixing up to the new time before the frame runs places a call made in that frame at
            // the frame's end time: at 60 fps a sound played in the first frame starts after 735
            // sample frames.
            host.onFrameStart([mix](double t) { mix->mixTo(t); });
        }
        Director::instance().setSceneStartedHook([&trace, &now](Scene& s) { trace.scene(now(), s); });
    };
    start.detach = [&headless, mix] {
        HeadlessHost& host = *headless;
        if (mix != nullptr) {
            mix->mixTo(host.time());
            host.onFrameStart(nullptr);
        }
        // The director and the texture cache are singletons that outlive this run, and the hooks
        // refer to locals of play(), so they are cleared here.
        Director::instance().setSceneStartedHook(nullptr);
        TextureCache::instance().setSizesOnly(false);
        host.audio().onCall = nullptr;
        host.audio().soundSeconds = nullptr;
    };
    start.reportFailure = [](const std::string&) {
        log(LogPriority::Error, "headless", "the application did not launch");
    };

    int status = 0;
    if (!startHost(start)) {
        status = 1;
    } else {
        HeadlessHost& host = *headless;
        RunnerScriptHost target(host, trace);
        bool quit = false;
        double last = 0.0;
        for (const ScriptCommand& cmd : script.commands) {
            if (!traceStream) {
                break;  // the trace can no longer be written; the caller reports it
            }
            host.advanceTo(cmd.time);
            last = cmd.time;
            // The game may have ended during the frames just run, in which case this command is
            // dropped.
            if (Director::instance().isEnded()) {
                break;
            }
            // A false result ends playback at once and also skips the closing second below.
            quit = !applyScriptCommand(cmd, target);
            if (quit) {
                break;
            }
        }
        // Lets the effects of the last command play out for one more virtual second: a last
        // command at 2.5 s runs the clock to 3.5 s, and a script with no commands runs for one
        // second.
        if (!quit && !Director::instance().isEnded()) {
            host.advanceTo(last + 1.0);
        }
        stopHost(start);
    }
    // Restored only after stopHost(), so lines logged while stopping still reach the trace. The
    // sink captures `trace` and `now`, which end with this function.
    setLogSink(std::move(previousSink));
    setRandomSource(nullptr);
    if (options.microphone) {
        setCapture(std::move(previousCapture));
    }
    return status;
}

}  // namespace

// Options, script and output files are all checked before play(), so status 2 means the game never
// started. Status 1 can come from play() or from an output that could not be completed.
int runHeadless(const std::vector<std::string>& args, std::istream& stdinStream, std::ostream& stdoutStream,
                std::ostream& errStream, const RunnerHooks& hooks) {
    std::string error;
    const auto options = parseOptions(args, error);
    if (!options) {
        errStream << kProgram << ": " << error << "\n";
        return 2;
    }
    if (options->help) {
        stdoutStream << kUsage << "\n";
        return 0;
    }
    const std::optional<std::string> text =
        options->script ? readScriptFile(*options->script, error) : readScriptStream(stdinStream, error);
    if (!text) {
        // A file error already names the script, so only the stream's message needs the prefix.
        errStream << kProgram << ": " << (options->script ? error : "script: " + error) << "\n";
        return 2;
    }
    const ScriptParse parsed = parseScript(*text);
    if (parsed.error) {
        errStream << kProgram << ": script";
        if (parsed.error->line > 0) {
            errStream << " line " << parsed.error->line;
        }
        errStream << ": " << parsed.error->message << "\n";
        return 2;
    }
    MixFile mixFile;
    MixFile* mix = nullptr;
    if (options->audioOut) {
        if (!mixFile.open(*options->audioOut)) {
            errStream << kProgram << ": cannot write the sound to " << quotedExcerpt(*options->audioOut + ".part")
                      << "\n";
            return 2;
        }
        mix = &mixFile;
    }
    // The mix is complete only when its file is: a write that failed makes the run fail.
    const auto finishMix = [&](int status) {
        // Runs even when play() returned 1, so a failed launch still leaves a finished file; a
        // write failure replaces the status with 1.
        if (mix != nullptr && !mix->finish()) {
            errStream << kProgram << ": cannot write the sound to " << quotedExcerpt(*options->audioOut)
                      << " (the file system may be full)\n";
            return 1;
        }
        return status;
    };
    if (options->trace) {
        const std::string name = quotedExcerpt(*options->trace);
        std::ofstream out(*options->trace, std::ios::binary | std::ios::trunc);
        if (!out) {
            errStream << kProgram << ": cannot write trace " << name << "\n";
            // The mix is already open by now, so its .part file has to be removed on this early
            // return.
            if (mix != nullptr) {
                mix->abandon();
            }
            return 2;
        }
        const int status = finishMix(play(parsed.script, *options, out, mix, hooks));
        // Closing flushes what is still buffered, so a full disk may show only here; the stream is
        // checked afterwards and a failure overrides the game's status.
        out.close();
        if (out.fail()) {
            errStream << kProgram << ": cannot write the trace to " << name << " (the file system may be full)\n";
            return 1;
        }
        return status;
    }
    const int status = finishMix(play(parsed.script, *options, stdoutStream, mix, hooks));
    if (!stdoutStream.flush()) {
        errStream << kProgram << ": cannot write the trace to standard output\n";
        return 1;
    }
    return status;
}

}  // namespace engine
