#!/bin/sh
# Screenshots of one quiz in English, Arabic and Chinese at 540x960: the category popup, the
# difficulty popup, a question, the pause panel, the zoomed picture, an answered question and
# the results, joined into one sheet with ImageMagick's montage.
# Usage: tests/app/quiz_sheet.sh [BUILD_DIR]   (default build/dev); writes BUILD_DIR/quiz-sheet/.
set -eu
build=${1:-build/dev}
out=$build/quiz-sheet
rm -rf "$out" && mkdir -p "$out"
game=$build/src/app/velorin
tags="en ar zh-Hans"

for tag in $tags; do
  {
    echo "pref set LanguageTag \"$tag\""
    echo 'wait-until 6 **/Home/Title active true'
    echo 'wait 0.5'
    echo 'tap "**/Home/**/AN02 Thorax"'
    echo 'wait 1'
    echo "screenshot $out/$tag-1-category.png"
    echo 'tap "Canvas/Popup - StartQuiz/**/startQuizButton"'
    echo 'wait 1'
    echo "screenshot $out/$tag-2-difficulty.png"
    echo 'tap "Canvas/Popup - QuizSelection/**/Content/#0"'
    echo 'wait 1.5'
    echo "screenshot $out/$tag-3-question.png"
    echo 'key Escape'
    echo 'wait 0.5'
    echo "screenshot $out/$tag-4-pause.png"
    echo 'key Escape'
    echo 'wait 1'
    echo 'tap Canvas/Quiz/DisplayImage/Button'
    echo 'wait 0.5'
    echo "screenshot $out/$tag-5-zoom.png"
    echo 'tap Canvas/Quiz/ZoomImageNewParent/**/Unzoom'
    echo 'wait 0.5'
    echo 'key 1'
    echo 'wait 0.3'
    echo "screenshot $out/$tag-6-answered.png"
    for i in 2 3 4 5 6 7 8 9 10; do
      echo "wait-until 3 Canvas/Quiz/question text-contains \"$i of 10\""
      echo 'wait 0.6'
      echo 'key 2'
    done
    echo 'wait-until 4 Canvas/Quiz/GameOverFailed active true'
    echo 'wait 3'
    echo 'tap Canvas/Quiz/RateDialog/**/LaterButton'
    echo 'wait 0.5'
    echo "screenshot $out/$tag-7-results.png"
  } >"$out/$tag.script"
  data=$(mktemp -d)
  "$game" --headless --offline --data-dir "$data" --script "$out/$tag.script" >"$out/$tag.log" 2>&1 || {
    grep '^line' "$out/$tag.log" >&2
    exit 1
  }
  rm -rf "$data"
done

montage $(for tag in $tags; do echo "$out/$tag-"[1-7]-*.png; done) -tile 7x -geometry 270x480+4+4 \
  -background '#222' "$out/sheet.png"
echo "$out/sheet.png"
