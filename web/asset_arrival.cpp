// The engine's side of the page's asset queue (loader.js): the notice check and the arrival call.

#include "web/asset_arrival.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/assets.h"
#include "engine/texture.h"

namespace {

// 0 in place (or not a listed file), 1 on its way, 2 lost; the picture's size in pixels when the list has it.
// NOLINTBEGIN: a JavaScript body, not C++
EM_JS(int, pomvilla_asset_notice, (const char* name, int* width, int* height), {
    var size = {width : 0, height : 0};
    var state = Module.pomvillaAssetNotice ? Module.pomvillaAssetNotice(UTF8ToString(name), size) : 0;
    HEAP32[width >> 2] = size.width | 0;
    HEAP32[height >> 2] = size.height | 0;
    return state;
});
// NOLINTEND

engine::AssetNotice noticeOf(const std::string& fileName) {
    int width = 0;
    int height = 0;
    const int state = pomvilla_asset_notice(fileName.c_str(), &width, &height);
    engine::AssetNotice notice;
    notice.state = state == 1   ? engine::AssetNotice::State::OnItsWay
                   : state == 2 ? engine::AssetNotice::State::Lost
                                : engine::AssetNotice::State::InPlace;
    notice.width = width;
    notice.height = height;
    return notice;
}

}  // namespace

namespace web {

void installAssetNotices() {
    engine::setAssetNoticeCheck(noticeOf);
}

}  // namespace web

extern "C" {

/// The loader has written `name` into the file system, or given it up: a picture drawn clear is filled in.
EMSCRIPTEN_KEEPALIVE void pomvilla_web_arrived(const char* name) {
    engine::TextureCache::instance().arrived(name);
}

}  // extern "C"
