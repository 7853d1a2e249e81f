// One cached image of an image library (TImageNode) and the cache list (TImageList).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/qem_list.h"
#include "media/xb7_image.h"
#include "media/xb7_image_data.h"

// A named image held by a library with its use counts; owns its image and its surface.
class TImageNode : public TQemNode {
  public:
    // Name is lower-cased (letters A to Z only).
    explicit TImageNode(const std::string& Name);
    // Frees the surface (unlocking the bands), then the image.
    ~TImageNode() override;

    std::string Name;
    int32_t UseCount = 0;         // holders that obtained the node through GetImage
    int32_t SurfaceUseCount = 0;  // holders of the surface
    std::unique_ptr<TXB7ImageData> Surface;
    std::unique_ptr<TXB7Image> Image;

    // The lower-case form of an image name (letters A to Z only).
    static std::string LowerName(const std::string& Name);
};

// The images of a library, loaded or made in memory.
class TImageList : public TQemList {
  public:
    // The first node from the head whose Name equals Name lower-cased; nil when none.
    TImageNode* Find(const std::string& Name) const;
};
