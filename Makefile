# Entry points. `make test` is what CI runs.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build test bench asan tsan fuzz run clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@scripts/run-benchmarks $(BUILD)-bench

# Tests under AddressSanitizer and UndefinedBehaviorSanitizer (clang, so that the
# libFuzzer targets build too), with the paging property test over more generated
# documents, then a short run of every fuzzer. Leaks inside the
# Firebird client and ICU at exit are suppressed (scripts/lsan-suppressions).
asan: deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DHT_SANITIZE=ON -DHT_FUZZ=ON -DHT_BENCH=OFF > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 HT_PAGING_SEEDS=150 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	@scripts/run-fuzzers $(ASAN_BUILD) 20

# The tests that start the engine's worker threads, and those of the document, cascade
# and mouse routing that share its lock with them, the notification window's fade, then
# the demonstration program's URL resolver on two threads and on the image loader's, under ThreadSanitizer (clang). Any
# report fails the run; there are no suppressions. (Painting of large images is left
# out: Qt's raster engine splits it over its own thread pool, whose hand-over
# ThreadSanitizer cannot see in Qt's uninstrumented libraries.)
TSAN_TESTS ?= AnimationThread*:ImageLoader*:EngineThreads*:EngineEnd*:EngineGlobals*:ElementRegistry*:ScriptAdapter*:Transitions*:Document*:Cascade*:Mouse*
# Controls whose work crosses threads: the notification window's fade (its tests that
# run the animation thread, on small windows).
TSAN_CONTROLS_TESTS ?= NotifyFade*:NotifyWindow.ShowHtml*:NotifyWindow.Without*:NotifyWindow.AWindowFreed*:NotifyWindow.Quitting*
TSAN_DEMO_TESTS ?= DemoWindowTest.TwoThreads*:DemoWindowTest.TheImageLoader*
# The database driver's read-ahead against a cursor of the tests' own (the engine's threads
# are not instrumented, so tests that run it are left out).
TSAN_FIREBIRD_TESTS ?= FBReadAheadTest.*
tsan: deps
	@CC=clang CXX=clang++ cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DHT_TSAN=ON -DHT_BENCH=OFF > /dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target engine_tests controls_tests demo_tests firebird_tests
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0 exitcode=66" \
	    $(TSAN_BUILD)/tests/html/engine/engine_tests --gtest_brief=1 --gtest_filter='$(TSAN_TESTS)'
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0 exitcode=66" \
	    $(TSAN_BUILD)/tests/html/controls/controls_tests --gtest_brief=1 --gtest_filter='$(TSAN_CONTROLS_TESTS)'
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0 exitcode=66" \
	    $(TSAN_BUILD)/tests/demo/demo_tests --gtest_brief=1 --gtest_filter='$(TSAN_DEMO_TESTS)'
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=0 exitcode=66" \
	    $(TSAN_BUILD)/tests/Libs/firebird/firebird_tests --gtest_brief=1 --gtest_filter='$(TSAN_FIREBIRD_TESTS)'

# Builds the demonstration program and starts it.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target htmldemo
	@$(BUILD)/demo/htmldemo

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BUILD)-bench
