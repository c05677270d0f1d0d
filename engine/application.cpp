// The single live application object.

#include "engine/application.h"

namespace engine {

namespace {
Application* live = nullptr;
}

Application::Application() {
    live = this;
}

Application::~Application() {
    if (live == this) {
        live = nullptr;
    }
}

Application* Application::current() {
    return live;
}

}  // namespace engine
