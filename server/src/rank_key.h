#pragma once
// A board line's place in rank order, and the order-statistic tree both stores keep their
// rank indexes in: a line's rank is 1 + its position in the tree.
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Velorin::Server {

// Higher scores first, then the earlier, then the smaller player id; the same order as the
// boards' rank index in SQL (score DESC, updated_at, player_id).
struct RankKey {
  std::int64_t score = 0;
  std::int64_t updatedAt = 0;
  std::string playerId;
  bool operator<(const RankKey& other) const {
    if (score != other.score) return score > other.score;
    if (updatedAt != other.updatedAt) return updatedAt < other.updatedAt;
    return playerId < other.playerId;
  }
};

using RankTree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

}  // namespace Velorin::Server
