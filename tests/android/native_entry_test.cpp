// The Android native entry, loaded with dlopen as the host activity loads it: the start-up hook writes one
// debug line tagged "main" to the Android log and leaves exactly one application object alive, however often
// it is called.
#include <android/log.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct JNIEnvStandIn;  // the hook does not use its JNI environment; a null one is passed

using StartHook = void (*)(JNIEnvStandIn*);
using CountFn = int (*)();

/// The loaded library and the entry points the tests call.
struct NativeLibrary {
    void* handle = nullptr;
    StartHook start = nullptr;
    CountFn liveApps = nullptr;
    CountFn hasCurrentApp = nullptr;
};

/// Loads libpomvilla.so once for the whole test program (a host loads it once per process too).
const NativeLibrary& library() {
    static const NativeLibrary lib = [] {
        NativeLibrary l;
        l.handle = dlopen(POMVILLA_ANDROID_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (l.handle != nullptr) {
            l.start = reinterpret_cast<StartHook>(dlsym(l.handle, "pomvilla_native_start"));
            l.liveApps = reinterpret_cast<CountFn>(dlsym(l.handle, "pomvilla_live_app_count"));
            l.hasCurrentApp = reinterpret_cast<CountFn>(dlsym(l.handle, "pomvilla_has_current_app"));
        }
        return l;
    }();
    return lib;
}

// Calls into the library; -1 (or nothing) when an entry point is missing, which SetUp already reports.
void startHook() {
    if (library().start != nullptr) {
        library().start(nullptr);
    }
}
int liveApps() {
    return library().liveApps != nullptr ? library().liveApps() : -1;
}
int hasCurrentApp() {
    return library().hasCurrentApp != nullptr ? library().hasCurrentApp() : -1;
}

/// One line as liblog handed it to its logger.
struct AndroidLine {
    int priority;
    std::string tag;
    std::string message;
};

std::vector<AndroidLine>& capturedLines() {
    static std::vector<AndroidLine> lines;
    return lines;
}

void captureLogger(const __android_logger_data* data, const char* message) {
    capturedLines().push_back({data->priority, data->tag != nullptr ? data->tag : "", message});
}

class NativeEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const NativeLibrary& lib = library();
        ASSERT_NE(lib.handle, nullptr) << dlerror();
        ASSERT_NE(lib.start, nullptr) << "pomvilla_native_start is exported";
        ASSERT_NE(lib.liveApps, nullptr) << "pomvilla_live_app_count is exported";
        ASSERT_NE(lib.hasCurrentApp, nullptr) << "pomvilla_has_current_app is exported";
        capturedLines().clear();
        // On a desktop liblog drops lines below info unless asked; a device's log keeps debug lines.
        oldMinimum_ = __android_log_get_minimum_priority();
        __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
    }
    void TearDown() override {
        __android_log_set_minimum_priority(oldMinimum_);
        __android_log_set_logger(__android_log_stderr_logger);
    }

private:
    int oldMinimum_ = ANDROID_LOG_DEFAULT;
};

TEST_F(NativeEntryTest, LoadingAloneCreatesNoApplication) {
    // Runs first in the program (and alone under ctest), before any hook call.
    EXPECT_EQ(liveApps(), 0);
    EXPECT_EQ(hasCurrentApp(), 0);
}

TEST_F(NativeEntryTest, TwoCallsLeaveExactlyOneApplicationAndLogOneDebugLineEach) {
    __android_log_set_logger(captureLogger);
    startHook();
    EXPECT_EQ(liveApps(), 1);
    EXPECT_EQ(hasCurrentApp(), 1);
    startHook();
    EXPECT_EQ(liveApps(), 1) << "the second call replaces the first object";
    EXPECT_EQ(hasCurrentApp(), 1);

    ASSERT_EQ(capturedLines().size(), 2U);
    for (const AndroidLine& line : capturedLines()) {
        EXPECT_EQ(line.priority, ANDROID_LOG_DEBUG);
        EXPECT_EQ(line.tag, "main");
        EXPECT_FALSE(line.message.empty());
    }
}

/// Collects what is written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        if (pipe(fds_.data()) == 0) {
            saved_ = dup(STDERR_FILENO);
            dup2(fds_[1], STDERR_FILENO);
        }
    }
    ~StderrCapture() { (void)finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    StderrCapture(StderrCapture&&) = delete;
    StderrCapture& operator=(StderrCapture&&) = delete;

    /// Restores standard error and returns what was written (small amounts: they fit in the pipe).
    std::string finish() {
        if (saved_ < 0) {
            return text_;
        }
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        close(fds_[1]);
        std::array<char, 4096> buffer{};
        ssize_t n = 0;
        while ((n = read(fds_[0], buffer.data(), buffer.size())) > 0) {
            text_.append(buffer.data(), static_cast<std::size_t>(n));
        }
        close(fds_[0]);
        return text_;
    }

private:
    std::array<int, 2> fds_{-1, -1};
    int saved_ = -1;
    std::string text_;
};

TEST_F(NativeEntryTest, OnTheDesktopTheLineReachesStandardErrorAsADebugLineTaggedMain) {
    // Debian's liblog writes to standard error on a desktop (its default logger there).
    __android_log_set_logger(__android_log_stderr_logger);
    std::string text;
    {
        StderrCapture capture;
        startHook();
        text = capture.finish();
    }
    // liblog's host format: "<tag> <priority letter> <date> <time> <pid> <tid> <message>".
    EXPECT_EQ(text.rfind("main D ", 0), 0U) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(liveApps(), 1);
}

TEST_F(NativeEntryTest, OnlyTheEntryPointsAreExported) {
    // The engine and the game stay inside the library, so a host that links its own copy cannot mix them up.
    EXPECT_EQ(dlsym(library().handle, "_ZN6engine11Application7currentEv"), nullptr);
    EXPECT_EQ(dlsym(library().handle, "_ZN8pomvilla16startApplicationEv"), nullptr);
}

}  // namespace
