/*
 * Init only writes a debug line, and only when the MasterAds record exists and its unityAds entry
 * is enabled.
 */
#include "ads/VideoAdNetwork.h"

#include "data/Data.h"
#include "data/records/AdsRecords.h"
#include "log/Log.h"

namespace blocks::ads {

void VideoAdNetwork::Init() {
    const auto* master = data::Data::Get<data::MasterAds>();
    if (master && master->unityAds.enable) log::Debug("Video network initialise with game id {}", master->unityAds.gameId);
}

}  // namespace blocks::ads
