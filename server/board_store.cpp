/*
 * Chooses the database implementation from its address and lends connections to threads. Take
 * gives out an idle store or opens one that is missing, and waits when neither is possible; the
 * Lease's destructor hands it back through Give.
 */
#include "board_store.hpp"

#include "store_backends.hpp"

namespace gelmo::board {

bool IsPostgresUrl(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<BoardStore> OpenStore(const std::string& db) {
  return IsPostgresUrl(db) ? OpenPostgresStore(db) : OpenSqliteStore(db);
}

StorePool::StorePool(const std::string& db, int size) : _db(db) {
  // The first connection opens now so that a database that cannot be used stops the start.
  _free.push_back(OpenStore(db));
  _missing = size > 1 ? size - 1 : 0;
}

StorePool::Lease::~Lease() {
  // A moved-from Lease holds no store and so returns nothing.
  if (_store) _pool.Give(std::move(_store), _discard);
}

StorePool::Lease StorePool::Take() {
  std::unique_lock<std::mutex> lock(_mutex);
  _freed.wait(lock, [&] { return !_free.empty() || _missing > 0; });
  if (!_free.empty()) {
    auto store = std::move(_free.back());
    _free.pop_back();
    return Lease(*this, std::move(store));
  }
  --_missing;
  // Opening may be slow, so other threads are not held up meanwhile. The slot is already taken,
  // which is why a failure must restore it and wake a waiter.
  lock.unlock();
  try {
    return Lease(*this, OpenStore(_db));
  } catch (...) {
    std::lock_guard<std::mutex> again(_mutex);
    ++_missing;
    _freed.notify_one();
    throw;
  }
}

void StorePool::Give(std::unique_ptr<BoardStore> store, bool discard) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (discard) {
    ++_missing;
  } else {
    _free.push_back(std::move(store));
  }
  _freed.notify_one();
}

}  // namespace gelmo::board
