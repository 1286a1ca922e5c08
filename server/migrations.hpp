// The schema's migrations, compiled in from server/migrations/NNNN_name.sql, in order.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gelmo::board {

struct Migration {
  int version;
  const char* name;
  const char* sql;  // with the @ID@ and @BYTES@ type words
};

std::span<const Migration> Migrations();

enum class Dialect { Sqlite, Postgres };
// The migration's text with the type words spelled for the dialect.
std::string ForDialect(std::string_view sql, Dialect dialect);

}  // namespace gelmo::board
