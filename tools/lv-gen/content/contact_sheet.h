// The preview: one picture showing all 41 pictures with their names, for a person to look at.
#pragma once

#include <vector>

#include "tools/lv-gen/content/asset_list.h"

GrayPicture make_contact_sheet(const std::vector<Asset>& assets);
