#!/bin/bash
# Regenerates the whole content pack (assets/, docs/contact-*.png) from tools/content/levels.json.
# Installs what it needs: Debian packages (as root or through sudo) and the emoji npm package
# into a scratch folder ($POMVILLA_CONTENT_SCRATCH, default /tmp/pomvilla-content).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
scratch="${POMVILLA_CONTENT_SCRATCH:-${TMPDIR:-/tmp}/pomvilla-content}"

apt_packages=(python3 librsvg2-bin imagemagick sox lame flite pocketsphinx pocketsphinx-en-us
              fonts-quicksand fonts-sil-andika fonts-dejavu-core fontconfig)

missing=()
for pkg in "${apt_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
# Any npm client will do (the machine may bring its own Node.js); Debian's is used otherwise.
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    echo "make-assets: installing ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    elif command -v sudo >/dev/null; then
        sudo apt-get update
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "make-assets: FAILED: missing Debian packages ${missing[*]} and no root or sudo to install them" >&2
        exit 1
    fi
fi

read -r emoji_package emoji_version < <(/usr/bin/python3 -c '
import json, sys
src = json.load(open(sys.argv[1]))["pictureSource"]
print(src["package"], src["version"])' "$here/content/levels.json")

npm_dir="$scratch/npm"
emoji_root="$npm_dir/node_modules/$emoji_package"
installed_version="$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["version"])' \
                     "$emoji_root/package.json" 2>/dev/null || true)"
if [[ "$installed_version" != "$emoji_version" ]]; then
    echo "make-assets: installing npm package $emoji_package@$emoji_version into $npm_dir"
    mkdir -p "$npm_dir"
    [[ -f "$npm_dir/package.json" ]] || echo '{"name": "pomvilla-content-scratch", "private": true}' > "$npm_dir/package.json"
    (cd "$npm_dir" && npm install --no-audit --no-fund --ignore-scripts --save-exact "$emoji_package@$emoji_version")
fi

exec /usr/bin/python3 -B "$here/content/pack.py" --repo "$repo" --emoji-root "$emoji_root" \
    --scratch "$scratch/work" --jobs "$(nproc)"
