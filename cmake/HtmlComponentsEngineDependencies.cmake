# What the Engine's libraries (platform, markup, engine, controls, reports) link besides
# each other: Qt, libjpeg and libcurl. The build includes this file, and so does the
# installed package config, so that a host finds the same libraries again. The includer
# defines ht_find_dependency (find_package ... REQUIRED in the build; in the config a
# find that, when it fails, reports the missing package and returns from this file) and
# ht_dependency_missing (a fatal error in the build; in the config, the part is not
# found and this file returns).

ht_find_dependency(Qt6 6.4 COMPONENTS Core Gui Widgets PrintSupport)
ht_find_dependency(JPEG)
ht_find_dependency(CURL)
