#pragma once
// The JSON value scene data is read from and written to. Include only in
// .cpp files and in codec headers: it pulls in nlohmann/json.hpp.
#include <nlohmann/json.hpp>

// Scene data keeps the order it was written in, so values apply in file
// order and reports list fields in declared order.
using SceneJson = nlohmann::ordered_json;
