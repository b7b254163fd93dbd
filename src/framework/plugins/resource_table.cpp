#include "framework/plugins/resource_table.hpp"

namespace framework::plugins {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
    ResourceId id = next_id_++;
    resources_.emplace(id, std::move(resource));
    return id;
}

std::expected<std::shared_ptr<Resource>, std::string> ResourceTable::find(ResourceId id) const {
    auto found = resources_.find(id);
    if (found == resources_.end())
        return std::unexpected("no resource has the id " + std::to_string(id));
    return found->second;
}

bool ResourceTable::holds(ResourceId id, const Resource* resource) const {
    auto found = resources_.find(id);
    return found != resources_.end() && found->second.get() == resource;
}

std::expected<void, std::string> ResourceTable::close(ResourceId id) {
    if (resources_.erase(id) == 0)
        return std::unexpected("no resource has the id " + std::to_string(id));
    return {};
}

ResourceTable& PageResources::of(const std::string& window_label, std::uint64_t page_serial) {
    auto [page, added] = pages_.try_emplace(window_label);
    if (!added && page->second.serial != page_serial) page->second = Page{};
    page->second.serial = page_serial;
    return page->second.table;
}

}  // namespace framework::plugins
