#pragma once

#include "framework/image.hpp"
#include "framework/plugins/resource_table.hpp"

namespace framework::plugins {

// An image a page made with "plugin:image|…"; menus take their icons from it.
struct ImageResource final : Resource {
    explicit ImageResource(Image i) : image(std::move(i)) {}
    std::string_view kind_name() const override { return "an image"; }
    Image image;
};

}  // namespace framework::plugins
