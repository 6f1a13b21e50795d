#!/bin/sh
# The stand-in default browser: records every address it is asked to open, one a line, and the
# environment it was started with, the last one. The environment is in place, whole, before its
# address shows in the log, which is what tests wait for.
env > "$STANDIN_BROWSER_LOG.env.$$"
mv "$STANDIN_BROWSER_LOG.env.$$" "$STANDIN_BROWSER_LOG.env"
printf '%s\n' "$@" >> "$STANDIN_BROWSER_LOG"
