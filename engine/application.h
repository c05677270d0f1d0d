#pragma once
// The application object that a host drives through the life of the process.

namespace engine {

/// Bits of the GL context the application asks the host for.
struct GlContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisampling = 0;
};

/// Base of the game's application object; exactly one exists at a time (current()). The host calls, in order
/// of life: glContextAttributes() before it makes the GL context, launch() once, then enterBackground() and
/// enterForeground() in pairs, and finally destroys the object.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    Application(Application&&) = delete;
    Application& operator=(Application&&) = delete;

    /// The live application object, or null.
    static Application* current();

    [[nodiscard]] virtual GlContextAttributes glContextAttributes() const { return {}; }
    /// Builds and runs the first scene; returns false if the application cannot start.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

}  // namespace engine
