#!/bin/sh
# Gives the logged-in user access to the VORN sensor's hidraw and USB device
# nodes through a udev rule, then reloads udev so the rule applies at once.
# Its arguments and exit statuses are in help_text below (--help).

set -eu

rules_dir=${VORN_UDEV_RULES_DIR:-/etc/udev/rules.d}
# Sorted before 73-seat-late.rules, which turns the uaccess tag into an ACL
# for the user of the active session.
rules_file="$rules_dir/70-vornexa-sensor.rules"

usage() {
    echo "Usage: $0 [VID:PID]"
    echo "       $0 -h | --help"
}

help_text() {
    usage
    cat << 'HELP'

Gives the logged-in user access to the VORN sensor's hidraw and USB device
nodes: writes the udev rule 70-vornexa-sensor.rules (tag uaccess, mode 0660)
into the rules folder, in place of the one an earlier run wrote, then
reloads udev so that the rule applies at once. Run it as root (sudo).

  VID:PID     an extra device to allow, four hex digits each (e.g.
              1a2b:3c4d); the sensor 5608:0808 is always included
  -h, --help  prints this text and does nothing else

VORN_UDEV_RULES_DIR names the rules folder (default /etc/udev/rules.d).

Exit status:
  0  the rule was written (and 0 for --help); whether udev reloaded it is
     said on standard output
  1  not run as root, or the rule could not be written
  2  a wrong argument (more than one, or one that is no VID:PID pair),
     before anything is written
HELP
}

if [ "$#" -gt 1 ]; then
    usage >&2
    exit 2
fi

ids="5608:0808"
if [ "$#" -eq 1 ]; then
    case "$1" in
        -h | --help)
            help_text
            exit 0
            ;;
    esac
    if ! printf '%s\n' "$1" | grep -Eq '^[0-9A-Fa-f]{4}:[0-9A-Fa-f]{4}$'; then
        echo "Not a VID:PID pair of four hex digits each: $1" >&2
        usage >&2
        exit 2
    fi
    extra=$(printf '%s' "$1" | tr 'A-F' 'a-f')
    if [ "$extra" != "5608:0808" ]; then
        ids="$ids $extra"
    fi
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Run this as root (for example: sudo $0 $*)." >&2
    exit 1
fi

mkdir -p "$rules_dir"
tmp_file="$rules_file.tmp.$$"
trap 'rm -f "$tmp_file"' EXIT
{
    echo "# VORN sensor access for the logged-in user (written by install-vorn-access.sh)."
    for pair in $ids; do
        vid=${pair%:*}
        pid=${pair#*:}
        echo "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"$vid\", ATTRS{idProduct}==\"$pid\", MODE=\"0660\", TAG+=\"uaccess\""
        echo "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"$vid\", ATTR{idProduct}==\"$pid\", MODE=\"0660\", TAG+=\"uaccess\""
    done
} > "$tmp_file"
chmod 0644 "$tmp_file"
mv "$tmp_file" "$rules_file"
trap - EXIT
echo "Installed $rules_file for $ids."

if command -v udevadm > /dev/null 2>&1; then
    if udevadm control --reload-rules 2> /dev/null \
        && udevadm trigger --subsystem-match=hidraw --subsystem-match=usb 2> /dev/null; then
        echo "Reloaded udev rules; reconnect the sensor if it is already plugged in."
    else
        echo "udev is not running here; the rule applies from the next boot or udev start."
    fi
else
    echo "udevadm not found; the rule applies once udev runs."
fi
