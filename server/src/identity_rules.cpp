// The identity-linking rules of a social connect, written once for every store: each store
// offers the steps (IdentitySteps) inside one write transaction and these rules decide.
//
// Without a session: the identity's player, made (with the provider's name) when the identity
// is new. With a session player: the identity linked to that player again is fine; an
// anonymous-only player gets the identity when nobody has it, and otherwise follows it to the
// player that has it, with its device credentials and sessions, so a reinstalled game finds
// its scores again. A player with an identity of its own is never switched to another (InUse).
#include "store.h"

namespace Velorin::Server {

IdentityLink GameStore::ConnectIdentity(const std::optional<std::string>& sessionPlayerId,
                                        const ProviderUser& user, bool syncDisplayName, std::int64_t now) {
  IdentityLink link;
  InIdentityTransaction([&](IdentitySteps& steps) {
    link = {};
    const std::string owner = steps.IdentityOwner(user.id);
    std::string target;
    if (!sessionPlayerId) {
      target = owner;
      if (target.empty()) {
        target = NewRandomHex(12);
        steps.AddPlayer(target, user.name, now);
        steps.LinkIdentity(user.id, target);
        link.newPlayer = true;
      }
    } else {
      PlayerRecord current = steps.Player(*sessionPlayerId).value_or(PlayerRecord{});
      if (owner == current.id) {
        target = owner;
      } else if (!current.facebookId.empty()) {
        link.outcome = IdentityLink::Outcome::InUse;
        link.player = current;
        return;
      } else if (owner.empty()) {
        target = current.id;
        steps.LinkIdentity(user.id, target);
      } else {
        target = owner;
        steps.MovePlayerDevices(current.id, owner);
      }
    }
    if (syncDisplayName) steps.RenamePlayer(target, user.name);
    link.player = steps.Player(target).value_or(PlayerRecord{});
  });
  return link;
}

}  // namespace Velorin::Server
