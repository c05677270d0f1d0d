// The web program: main opens the takes' folder from the browser's storage and installs the microphone and the
// file exchange; once the page has put the assets in place, the folder is in and the audio may start,
// pomvilla_web_start makes the WebGL context, installs the Web Audio backend, launches the game and hands the
// loop to the browser's animation frames. The other exported functions are what the page and its tests ask of the
// running game.

#include <emscripten/console.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_entry.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/backends/web_audio.h"
#include "engine/backends/web_capture.h"
#include "engine/backends/web_files.h"
#include "engine/backends/web_storage.h"
#include "engine/capture.h"
#include "engine/director.h"
#include "engine/file_exchange.h"
#include "engine/host_start.h"
#include "engine/kept_folders.h"
#include "engine/log.h"
#include "engine/scene_dump.h"
#include "web/asset_arrival.h"
#include "web/web_host.h"

namespace {

/// Where the page's loader writes the game's files in the module's file system.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kCanvas = "#canvas";
/// Where the game keeps a grown-up's takes; the folder lives in the browser's storage for the site.
constexpr const char* kVoicesFolder = "/voices";

std::unique_ptr<web::WebHost>& hostSlot() {
    static std::unique_ptr<web::WebHost> host;
    return host;
}

/// The engine's log lines go to the browser's console at their own level.
void logToConsole(engine::LogPriority priority, std::string_view tag, std::string_view message) {
    std::string line(tag);
    line += ": ";
    line += message;
    switch (priority) {
        case engine::LogPriority::Error:
            emscripten_console_error(line.c_str());
            break;
        case engine::LogPriority::Warn:
            emscripten_console_warn(line.c_str());
            break;
        default:
            emscripten_console_log(line.c_str());
            break;
    }
}

std::string& textSlot() {
    static std::string text;  // what the last text query returned; lives until the next one
    return text;
}

}  // namespace

extern "C" {

/// Launches the game; `seed` >= 0 makes the random source a fixed sequence (tests), -1 keeps the browser's.
/// Returns 1 when the game runs, 0 when it could not start (logged).
EMSCRIPTEN_KEEPALIVE int pomvilla_web_start(double seed) {
    if (hostSlot()) {
        return 1;
    }
    web::installAssetNotices();
    std::unique_ptr<web::WebHost> host;
    engine::HostStart start;
    start.assetRoot = kAssetRoot;
    if (seed >= 0.0) {
        start.seed = static_cast<std::uint32_t>(seed);
    }
    start.openHost = [&host](const engine::GlContextAttributes& gl, std::string& error) {
        host = web::WebHost::open(kCanvas, gl, error);
        return host != nullptr;
    };
    start.closeHost = [&host] { host.reset(); };
    start.makeAudio = [] { return std::make_unique<engine::WebAudio>(); };
    start.attach = [&host] { host->attachToEngine(); };
    start.reportFailure = [](const std::string& message) { engine::log(engine::LogPriority::Error, "web", message); };
    if (!pomvilla::startGame(start)) {
        return 0;
    }
    host->startLoop();
    hostSlot() = std::move(host);
    return 1;
}

/// The browser's back button.
EMSCRIPTEN_KEEPALIVE void pomvilla_web_back() {
    if (hostSlot()) {
        hostSlot()->pressBack();
    }
}

/// The class name of the running screen ("none" before launch).
EMSCRIPTEN_KEEPALIVE const char* pomvilla_web_screen() {
    std::string& text = textSlot();
    text = engine::runningScreenName();
    return text.c_str();
}

/// The running scene as one line of JSON ("null" before launch).
EMSCRIPTEN_KEEPALIVE const char* pomvilla_web_dump() {
    std::string& text = textSlot();
    const engine::Scene* scene = engine::Director::instance().runningScene();
    text = scene != nullptr ? engine::dumpNodeJson(*scene) : "null";
    return text.c_str();
}

/// Virtual seconds the game has run (paused frames not counted).
EMSCRIPTEN_KEEPALIVE double pomvilla_web_time() {
    return engine::Director::instance().time();
}

/// Game frames run so far.
EMSCRIPTEN_KEEPALIVE double pomvilla_web_frames() {
    return hostSlot() ? static_cast<double>(hostSlot()->framesRun()) : 0.0;
}

/// Milliseconds of work per game frame, averaged over the recent frames.
EMSCRIPTEN_KEEPALIVE double pomvilla_web_frame_ms() {
    return hostSlot() ? hostSlot()->averageFrameMilliseconds() : 0.0;
}

/// The drawing buffer's size in device pixels, "W H".
EMSCRIPTEN_KEEPALIVE const char* pomvilla_web_canvas_pixels() {
    std::string& text = textSlot();
    text = "0 0";
    if (hostSlot()) {
        const web::CanvasPixels pixels = hostSlot()->canvasPixels();
        text = std::to_string(pixels.width) + " " + std::to_string(pixels.height);
    }
    return text.c_str();
}

}  // extern "C"

int main() {
    engine::setLogSink(logToConsole);
    // The takes' folder is read from the browser's storage now; the page starts the game once it is in.
    setenv("POMVILLA_VOICES", kVoicesFolder, 1);
    engine::setFolderKeeper(std::make_unique<engine::BrowserFolderKeeper>(kVoicesFolder));
    // The microphone is asked for only when a recording starts.
    engine::setCapture(std::make_unique<engine::WebCapture>());
    engine::setFileExchange(std::make_unique<engine::WebFileExchange>());
    // The page calls pomvilla_web_start when its files are in place; main returns and the runtime stays.
    return 0;
}
