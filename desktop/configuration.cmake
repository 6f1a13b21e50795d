# The application's identity and compiled-in settings: the one place they are written. The build
# turns them into a header of constants for the program and, for Windows, the version resource
# and the application manifest.

set(TAVIQ_PRODUCT_NAME "TAVIQ")
set(TAVIQ_VERSION "1.0.4")
set(TAVIQ_IDENTIFIER "com.orenvaltis.taviq")
set(TAVIQ_PUBLISHER "Oren Valtis")
# The day this version was released: the Debian changelog and the AppStream release carry it.
set(TAVIQ_RELEASE_DATE "2026-12-30")
# Who answers for the packages (a Debian package names its maintainer with an address).
set(TAVIQ_MAINTAINER "Oren Valtis <taviq@orenvaltis.com>")
# The Windows installer's identity across versions: every version's MSI carries this upgrade code,
# so that a newer one replaces an older one; the product code is made from it and the version.
set(TAVIQ_UPGRADE_CODE "68B1AA70-4DD1-4B49-B369-B68244994D28")
set(TAVIQ_PACKAGE_NAME "taviq")  # the executable's name
# The package's description, for whoever lists the package; the program itself never shows it.
set(TAVIQ_DESCRIPTION "The room of Oren Valtis at orenvaltis.com, as a program of its own")
# The same in a package list's short form: a phrase after the name, with no article in front.
set(TAVIQ_SUMMARY "Room of Oren Valtis as a desktop program")
# Every file of the front-end folder becomes the asset table; relative to this file.
set(TAVIQ_FRONTEND_DIR "../app")
# The bundle's icons, in order; the last is compiled into the executable as the program icon.
set(TAVIQ_ICONS icons/32x32.png icons/128x128.png icons/128x128@2x.png icons/icon.ico)

set(TAVIQ_HOME_ADDRESS "https://orenvaltis.com/" CACHE STRING "The built-in home address: the root of the site")
# The publisher in AppStream's reverse-domain form, and where each release publishes the picture of
# the program that software centres show (packaging/debian/screenshot.png).
set(TAVIQ_DEVELOPER_ID "com.orenvaltis")
set(TAVIQ_SCREENSHOT_ADDRESS "https://orenvaltis.com/taviq/screenshot.png")

# The start-at-login entry of the tray menu names the system it starts with.
if(WIN32)
  set(TAVIQ_START_AT_LOGIN_TEXT "Start with Windows")
else()
  set(TAVIQ_START_AT_LOGIN_TEXT "Start at login")
endif()

if(NOT TAVIQ_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "TAVIQ_VERSION is not a version of the form major.minor.patch: ${TAVIQ_VERSION}")
endif()
set(TAVIQ_VERSION_MAJOR ${CMAKE_MATCH_1})
set(TAVIQ_VERSION_MINOR ${CMAKE_MATCH_2})
set(TAVIQ_VERSION_PATCH ${CMAKE_MATCH_3})
