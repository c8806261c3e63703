#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Material;

// The materials a scene file defines by name under "materials", in file
// order. A field naming one gets this very object, so renderers that name
// the same material share it, as renderers handed one pointer in code do;
// the table itself lives only while the file loads.
class MaterialTable {
public:
    // Under the material's name, which must be new to the table (asserted).
    void add(std::shared_ptr<Material> material);
    // Null when no material has that name.
    std::shared_ptr<Material> find(std::string_view name) const;
    // In file order, for messages listing what there is.
    std::vector<std::string> names() const;
    bool empty() const { return m_materials.empty(); }

private:
    std::vector<std::shared_ptr<Material>> m_materials;
};
