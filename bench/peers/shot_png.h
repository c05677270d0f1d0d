#pragma once
// Saves the current GL framebuffer of the workload's window as PNG, for the peers' --shot.

#include <cstdint>
#include <string>

namespace spritebench {

/// Reads the kWidth x kHeight back buffer (glReadPixels, RGBA) and writes it top row first; false on failure.
bool saveFramebufferPng(const std::string& file);

}  // namespace spritebench
