#!/bin/sh
# Screenshots of the language, home, about and feedback screens in every language at 540x960,
# and of home on a tall phone, joined into one sheet with ImageMagick's montage.
# Usage: tests/app/contact_sheet.sh [BUILD_DIR]   (default build/dev); writes BUILD_DIR/contact-sheet/.
set -eu
build=${1:-build/dev}
out=$build/contact-sheet
rm -rf "$out" && mkdir -p "$out"
game=$build/src/app/velorin
tags="en es fr it ar zh-Hans ru"

run() {  # run SIZE SCRIPT: a start on a data folder of its own
  data=$(mktemp -d)
  "$game" --headless --offline --size "$1" --data-dir "$data" --script "$2" >/dev/null 2>&1
  rm -rf "$data"
}

for tag in $tags; do
  cat >"$out/first-$tag.script" <<END
wait-until 6 Canvas/Language active true
wait 0.5
tap Canvas/Language/Languages/$tag
wait 0.5
screenshot $out/$tag-1-language.png
END
  run 540x960 "$out/first-$tag.script"
  cat >"$out/screens-$tag.script" <<END
pref set LanguageTag "$tag"
wait-until 6 **/Home/Title active true
wait 1
screenshot $out/$tag-2-home.png
tap Canvas/Menu/OpenMenu
tap **/MenuAbout
wait 1
screenshot $out/$tag-3-about.png
tap Canvas/Menu/OpenMenu
tap **/MenuFeedback
wait 1
screenshot $out/$tag-4-feedback.png
END
  run 540x960 "$out/screens-$tag.script"
done
cat >"$out/tall.script" <<END
pref set LanguageTag "en"
wait-until 6 **/Home/Title active true
wait 1
screenshot $out/tall-home.png
END
run 1125x2436 "$out/tall.script"

# One row a language, the screens in order.
montage $(for tag in $tags; do echo "$out/$tag-"[1-4]-*.png; done) -tile 4x -geometry 270x480+4+4 \
  -background '#222' "$out/sheet.png"
echo "$out/sheet.png"
