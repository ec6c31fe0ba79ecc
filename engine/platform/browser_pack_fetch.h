#pragma once
// The browser's fetch for asset packs: each pack's package is a file of the page
// (packs/NAME.data), fetched through the service worker like every other file.

#include "engine/io/fetched_asset_packs.h"

namespace engine::web {

FetchedAssetPacks::Fetcher PackFetcher();

}  // namespace engine::web
