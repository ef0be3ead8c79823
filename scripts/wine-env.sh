# Sourced by the scripts: a Wine prefix of the project's own, with a virtual desktop, so that
# windows open and close without waiting for a window manager.
export WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
prepare_wine_prefix() {
  if [ ! -f "$WINEPREFIX/.zorbel-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x720 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.zorbel-ready"
  fi
  # Names in Chinese or with full-width letters (which the dialog font, DejaVu Sans, lacks) are
  # drawn from WenQuanYi Micro Hei, linked behind it.
  if [ ! -f "$WINEPREFIX/.zorbel-fontlink" ]; then
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v 'DejaVu Sans' \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.zorbel-fontlink"
  fi
}
