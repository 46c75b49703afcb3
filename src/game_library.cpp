// Anchors the game library while its folders are still filling up.
namespace Velorin {}
