#pragma once
// Read-ahead threads step aside for drawing: a worker that decodes pictures or sounds for a later screen asks
// to run only on cores that nothing more urgent wants, so it never takes a core from the frame being drawn.

namespace engine {

/// Lowers the calling thread to the system's idle class where there is one (Linux and Android; elsewhere the
/// call does nothing). Returns true when the thread was lowered. Safe to call on any thread, more than once.
bool runThisThreadInBackground();

}  // namespace engine
