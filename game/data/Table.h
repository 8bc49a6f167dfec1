#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ContentFault.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "game/app/Binder.h"
#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"
#include "game/data/ITableLerp.h"

namespace Tessel::Table {

struct TableSetter {
    // The default resource folder of the tables.
    static inline const std::string Path = "CSV";
};

// A model type of a table: keyed, default-constructible, describing its CSV columns, and naming itself.
template <typename T>
concept TableModel = std::derived_from<T, ITable> && std::default_initializable<T> &&
    requires(CsvHandle::Columns<T>& c) {
    T::CsvColumns(c);
    { T::CLASS_NAME } -> std::convertible_to<std::string_view>;
};

// A keyed, read-only collection of the models of one CSV resource, loaded when it is constructed.
// A model type may check or amend the rows once they are read with a static
// OnTableLoaded(std::vector<T>& rows, const std::string& resource).
template <TableModel T> class Table {
public:
    using Model = T;
    using ModelPtr = std::shared_ptr<T>;
    using KeyMap = std::unordered_map<TableKey, ModelPtr, TableKeyHash>;
    using KeyListMap = std::unordered_map<TableKey, std::vector<ModelPtr>, TableKeyHash>;

    Table() : Table(TableSetter::Path) {}
    explicit Table(std::string path) : Table(std::move(path), std::string(T::CLASS_NAME)) {}
    Table(std::string path, std::string name) : path(std::move(path)), name(std::move(name)) {
        // Virtual calls made here reach this class's versions; a subclass that loads differently loads again.
        Table::LoadData();
        if (Data)
            Table::RefreshList();
    }
    virtual ~Table() = default;

    // The registered instance of this table type, or null when the type was not registered.
    static std::shared_ptr<Table> Ins() { return Tessel::Bind::Binder::GetInstance<Table>(); }

    // Reads path/name; a missing resource leaves Data as it was.
    virtual void LoadData() {
        if (path.empty())
            return;
        const std::string resource = path + "/" + name;
        auto text = engine::Resources::LoadText(resource);
        if (!text) {
            // The game never plays with a table it lacks: the front end stops the run on this.
            engine::ContentFault::Report(resource, engine::Resources::ResolveFile(resource)
                                                       ? "the table cannot be read"
                                                       : "the table is missing");
            return;
        }
        auto rows = CsvHandle::CsvHelper::ReadContent<T>(*text, '#', resource);
        if constexpr (requires { T::OnTableLoaded(rows, resource); })
            T::OnTableLoaded(rows, resource);
        std::vector<ModelPtr> models;
        models.reserve(rows.size());
        for (auto& row : rows)
            models.push_back(std::make_shared<T>(std::move(row)));
        Data = std::move(models);
    }

    // Rebuilds both key maps from Data.
    virtual void RefreshList() {
        key2T.clear();
        key2TList.clear();
        m_listOrder.clear();
        m_firstSingle = nullptr;
        if (!Data)
            return;
        key2T.reserve(Data->size());
        for (const auto& model : *Data) {
            TableKey k = model->Key();
            if (auto list = key2TList.find(k); list != key2TList.end()) {
                list->second.push_back(model);
            } else if (auto single = key2T.find(k); single == key2T.end()) {
                key2T.emplace(std::move(k), model);
            } else {
                key2TList[k] = {single->second, model};
                m_listOrder.push_back(k);
                key2T.erase(single);
            }
        }
        for (const auto& model : *Data)
            if (key2T.contains(model->Key())) {
                m_firstSingle = model;
                break;
            }
    }

    // The model whose key occurs in exactly one row; else the model type's interpolation, when it has one.
    virtual ModelPtr GetModel(const TableKey& k) const {
        if (auto it = key2T.find(k); it != key2T.end())
            return it->second;
        if (auto* lerp = dynamic_cast<const ITableLerp<T>*>(m_firstSingle.get()))
            return lerp->Lerp(key2T, k);
        return nullptr;
    }

    // Every model under k in row order (one for a single key); empty when k has no row.
    virtual std::vector<ModelPtr> GetAllModel(const TableKey& k) const {
        if (auto it = key2TList.find(k); it != key2TList.end())
            return it->second;
        if (auto it = key2T.find(k); it != key2T.end())
            return {it->second};
        return {};
    }

    // Every model the filter accepts (all when it is empty): single keys in row order, then repeated keys
    // in the order they first appear, each key's rows in row order.
    virtual std::vector<ModelPtr> GetAllModel(const std::function<bool(const T&)>& filter) const {
        std::vector<ModelPtr> result;
        if (!Data)
            return result;
        for (const auto& model : *Data)
            if (key2T.contains(model->Key()) && (!filter || filter(*model)))
                result.push_back(model);
        for (const auto& k : m_listOrder)
            for (const auto& model : key2TList.at(k))
                if (!filter || filter(*model))
                    result.push_back(model);
        return result;
    }
    std::vector<ModelPtr> GetAllModel() const { return GetAllModel(std::function<bool(const T&)>()); }

    std::string path;
    std::string name;
    // The models in row order; nothing when no resource was read.
    std::optional<std::vector<ModelPtr>> Data;
    KeyMap key2T;
    KeyListMap key2TList;

private:
    std::vector<TableKey> m_listOrder;
    ModelPtr m_firstSingle;
};

} // namespace Tessel::Table
