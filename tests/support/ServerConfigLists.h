#pragma once
// The configuration writer's input with its ten lists held as vectors, which a test fills and changes row
// by row; BuildServerConfig hands the writer the same rows where a document keeps them.
#include <vector>

#include "records/ByCategory.h"
#include "records/RowStore.h"
#include "server_config/ServerConfigWriter.h"

template <typename Row>
using RowVector = std::vector<Row>;

struct TestConfigInput : ServerConfigInput, ByCategory<RowVector> {};

inline ServerConfigResult BuildServerConfig(const TestConfigInput& test) {
    ByCategory<RowStore> kept;
    ForEachCategory(test, kept, [](Category, const auto& rows, auto& store) {
        for (const auto& row : rows) store.push_back(row);
    });
    ServerConfigInput in = test;
    in.rows = StoresOf(kept);
    return BuildServerConfig(in);
}
