#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/object_storage.hpp"

namespace engine::detail {
namespace {

struct Place {
  unsigned char* bytes;
  unsigned char mark;
};

constexpr std::size_t kSize = 40;

Place Take(unsigned char mark) {
  auto* bytes = static_cast<unsigned char*>(ObjectStorage::Allocate(kSize));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 16, 0u);
  std::fill(bytes, bytes + kSize, mark);
  return {bytes, mark};
}

bool Whole(const Place& p) {
  return std::all_of(p.bytes, p.bytes + kSize, [&](unsigned char b) { return b == p.mark; });
}

// Places go back on whichever thread frees them, a thread keeps some for itself, and an ending thread
// gives back what it kept: whatever path a place takes, no two live parts ever share one.
TEST(ObjectStorage, PlacesFreedOnOtherThreadsAndByEndingThreadsAreNeverHandedOutTwice) {
  std::vector<Place> mine;
  for (int i = 0; i < 300; ++i) mine.push_back(Take(1));
  std::vector<Place> theirs(mine.begin() + 150, mine.end());  // the worker frees these
  mine.resize(150);
  std::vector<Place> kept;  // made on the worker, freed here
  std::thread worker([&] {
    std::vector<Place> own;
    for (int i = 0; i < 300; ++i) own.push_back(Take(2));
    for (size_t i = 0; i < own.size(); ++i)
      if (i % 3 == 0) kept.push_back(own[i]);
      else ObjectStorage::Free(own[i].bytes, kSize);
    for (const Place& p : theirs) ObjectStorage::Free(p.bytes, kSize);
  });
  worker.join();
  for (int i = 0; i < 500; ++i) mine.push_back(Take(3));
  for (const Place& p : kept) ObjectStorage::Free(p.bytes, kSize);
  for (int i = 0; i < 200; ++i) mine.push_back(Take(4));

  std::set<unsigned char*> distinct;
  for (const Place& p : mine) {
    EXPECT_TRUE(Whole(p)) << "a place of mark " << int{p.mark} << " was overwritten";
    distinct.insert(p.bytes);
  }
  EXPECT_EQ(distinct.size(), mine.size());
  for (const Place& p : mine) ObjectStorage::Free(p.bytes, kSize);
}

}  // namespace
}  // namespace engine::detail
