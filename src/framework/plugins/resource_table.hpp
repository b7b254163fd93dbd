// The objects a page made through plug-in commands (images, menus), known to it by number.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace framework::plugins {

using ResourceId = std::uint32_t;

class Resource {
  public:
    virtual ~Resource() = default;
    // What the resource is, as errors name it: "an image", "a menu item"...
    virtual std::string_view kind_name() const = 0;
};

// The resources of one page; ids start at 1 and are never given out twice.
class ResourceTable {
  public:
    ResourceId add(std::shared_ptr<Resource> resource);
    std::expected<std::shared_ptr<Resource>, std::string> find(ResourceId id) const;
    // The resource as T, or an error naming what it is instead.
    template <class T>
    std::expected<std::shared_ptr<T>, std::string> get(ResourceId id,
                                                       std::string_view wanted) const {
        auto found = find(id);
        if (!found) return std::unexpected(found.error());
        if (auto typed = std::dynamic_pointer_cast<T>(*found)) return typed;
        return std::unexpected("resource " + std::to_string(id) + " is " +
                               std::string((*found)->kind_name()) + ", not " + std::string(wanted));
    }
    // True when the id still names exactly this resource.
    bool holds(ResourceId id, const Resource* resource) const;
    std::expected<void, std::string> close(ResourceId id);
    std::size_t size() const { return resources_.size(); }

  private:
    std::map<ResourceId, std::shared_ptr<Resource>> resources_;
    ResourceId next_id_ = 1;
};

// One table per window, for the page it shows now: a newly committed page starts empty, and
// the resources of the page before it are freed.
class PageResources {
  public:
    ResourceTable& of(const std::string& window_label, std::uint64_t page_serial);

  private:
    struct Page {
        std::uint64_t serial = 0;
        ResourceTable table;
    };
    std::map<std::string, Page, std::less<>> pages_;
};

}  // namespace framework::plugins
