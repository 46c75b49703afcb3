// The identity-linking rules of a social connect, written once for every store: each store
// offers the steps (IdentitySteps) inside one write transaction and these rules decide.
//
// Without a session: the identity's player, made (with the provider's name) when the identity
// is new. With a session player: the identity linked to that player again is fine; an
// anonymous-only player gets the identity when nobody has it, and otherwise follows it to the
// player that has it, with its device credentials and sessions, so a reinstalled game finds
// its scores again.
//
// A player with an identity of its own is never changed by another identity: when a device
// whose session belongs to such a player connects another identity (one player logged out on
// the device, another logged in), the device moves to the player of that identity, made when
// the identity is new, and what the first player earned stays theirs. Without the session's
// token the device is not known, and the connect is refused (InUse).
#include "store.h"

namespace Velorin::Server {

IdentityLink GameStore::ConnectIdentity(const std::optional<std::string>& sessionPlayerId,
                                        const ProviderUser& user, bool syncDisplayName, std::int64_t now,
                                        const std::optional<Sha256Digest>& sessionTokenHash) {
  IdentityLink link;
  InIdentityTransaction([&](IdentitySteps& steps) {
    link = {};
    const std::string owner = steps.IdentityOwner(user.id);
    std::string target;
    // The identity's player, made with the provider's name when the identity is new.
    auto identityPlayer = [&] {
      if (!owner.empty()) return owner;
      std::string made = NewRandomHex(12);
      steps.AddPlayer(made, user.name, now);
      steps.LinkIdentity(user.id, made);
      link.newPlayer = true;
      return made;
    };
    if (!sessionPlayerId) {
      target = identityPlayer();
    } else {
      PlayerRecord current = steps.Player(*sessionPlayerId).value_or(PlayerRecord{});
      if (owner == current.id) {
        target = owner;
      } else if (!current.facebookId.empty()) {
        if (!sessionTokenHash) {
          link.outcome = IdentityLink::Outcome::InUse;
          link.player = current;
          return;
        }
        target = identityPlayer();
        steps.MoveSessionDevice(*sessionTokenHash, target);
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
