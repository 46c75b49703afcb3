#pragma once
// Developer commands over the catalogue's loaded content: writing it back out as one line of
// JSON, and listing the image questions whose picture cannot be loaded.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "content/game_manager.h"
#include "platform/engine/result.h"

namespace Velorin {

class ContentTools {
 public:
  static constexpr const char* kOneLineFile = "_App/Resources/ONELINER.txt";

  // Writes the loaded content as compact JSON to _App/Resources/ONELINER.txt under `dataFolder`;
  // the path written, or why nothing was written.
  static Result<std::filesystem::path> ExPORT(const GameManager& catalogue,
                                              const std::filesystem::path& dataFolder);

  // Logs every image question without a question text or without a loadable picture, then the
  // whole list; returns the same list, empty when every picture loads.
  static std::vector<const QuizQuestion*> CheckImagesExist(const GameManager& catalogue);

  // Whether a question's picture loads; the check above asks the question itself, then the
  // picture's file, so that a picture that is there but broken, or that the game would draw
  // otherwise than meant, is named with what is wrong with it.
  using PictureProbe = std::function<bool(const QuizQuestion&)>;
  // The same check with the picture test given, so that a test can count what is loaded.
  static std::vector<const QuizQuestion*> CheckImagesExist(const GameManager& catalogue,
                                                           const PictureProbe& pictureLoads);
  // What is wrong with a question's picture: nothing when it is fine, an empty text when there
  // is no picture by its name, else what is wrong in a few words.
  using PictureCheck = std::function<std::optional<std::string>(const QuizQuestion&)>;
  static std::vector<const QuizQuestion*> CheckImages(const GameManager& catalogue,
                                                      const PictureCheck& check);
};

}  // namespace Velorin
