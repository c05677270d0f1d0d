// The native entry of the Android library: the start-up hook the host activity calls, which routes the
// engine's log into the Android log and creates the application object.
//
// Exported C symbols:
//   pomvilla_native_start(JNIEnv*)  called by the host activity once the library is loaded (a repeated call
//                                   replaces the application object: one lives at any time);
//   pomvilla_live_app_count()       number of application objects alive (tests);
//   pomvilla_has_current_app()      1 when the engine has a current application object (tests).

#include <android/log.h>
#include <jni.h>

#include <string>
#include <string_view>

#include "app/app_entry.h"
#include "engine/application.h"
#include "engine/log.h"

namespace {

/// The Android log priority for an engine log priority.
int androidPriority(engine::LogPriority p) {
    switch (p) {
        case engine::LogPriority::Verbose:
            return ANDROID_LOG_VERBOSE;
        case engine::LogPriority::Debug:
            return ANDROID_LOG_DEBUG;
        case engine::LogPriority::Info:
            return ANDROID_LOG_INFO;
        case engine::LogPriority::Warn:
            return ANDROID_LOG_WARN;
        case engine::LogPriority::Error:
            return ANDROID_LOG_ERROR;
    }
    return ANDROID_LOG_INFO;
}

/// Engine log sink that writes each line to the Android log under its own priority and tag.
void writeToAndroidLog(engine::LogPriority priority, std::string_view tag, std::string_view message) {
    // liblog takes NUL-terminated strings; the views need not be.
    const std::string tagText(tag);
    const std::string text(message);
    (void)__android_log_write(androidPriority(priority), tagText.c_str(), text.c_str());
}

}  // namespace

extern "C" {

/// The start-up hook. The JNI environment is not needed: the game talks to the host only through the engine.
JNIEXPORT void JNICALL pomvilla_native_start(JNIEnv* /*env*/) {
    (void)engine::setLogSink(writeToAndroidLog);
    // Writes the start-up line (now into the Android log) and replaces any earlier application object.
    pomvilla::startApplication();
}

JNIEXPORT int pomvilla_live_app_count() {
    return pomvilla::liveApplicationCount();
}

JNIEXPORT int pomvilla_has_current_app() {
    return engine::Application::current() != nullptr ? 1 : 0;
}

}  // extern "C"
