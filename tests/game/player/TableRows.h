#pragma once
#include <memory>
#include <vector>

#include "game/app/Binder.h"
#include "game/data/Table.h"

namespace testutil {

// Registers a table holding exactly `rows` (nothing is read from content), as the launcher registers the
// shipped ones. Pair with Unbind<TableT>() at the end of the test.
template <typename TableT, typename Row> std::shared_ptr<TableT> BindRows(const std::vector<Row>& rows) {
    auto table = std::make_shared<TableT>(std::string());
    std::vector<std::shared_ptr<Row>> data;
    for (const Row& row : rows)
        data.push_back(std::make_shared<Row>(row));
    table->Data = std::move(data);
    table->RefreshList();
    Tessel::Bind::Binder::Bind<TableT>().To(table).ToSingle(Tessel::Bind::Binding::NONE_NAME);
    return table;
}

template <typename TableT> void Unbind() {
    Tessel::Bind::Binder::UnBind<TableT>();
}

} // namespace testutil
