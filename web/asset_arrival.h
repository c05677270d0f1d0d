#pragma once
// The page's files arrive while the game runs: this glue tells the engine which ones are still on the way
// (and asks the page to fetch those first) and hands the texture cache each file as it comes in.

namespace web {

/// Makes the engine ask the page's loader about a file before reading it (engine::setAssetNoticeCheck).
void installAssetNotices();

}  // namespace web
