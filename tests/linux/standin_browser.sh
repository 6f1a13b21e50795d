#!/bin/sh
# The stand-in default browser: records every address it is asked to open, one a line, and the
# environment it was started with, the last one.
printf '%s\n' "$@" >> "$STANDIN_BROWSER_LOG"
env > "$STANDIN_BROWSER_LOG.env"
