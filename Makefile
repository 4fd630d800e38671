# The two commands: `make run` plays the game (a window when there is a display, otherwise level 1
# headless with screenshots), `make test` builds and runs every test, in Debug and in Release.
JOBS ?= $(shell nproc)
RUN_ARGS ?=
SHOTS ?= build/screenshots

.PHONY: run test bench tsan setup clean

setup:
	@bash scripts/setup

run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target vexo-farm
	@if [ -n "$(RUN_ARGS)" ]; then \
	  ./build/release/app/vexo-farm $(RUN_ARGS); \
	elif [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./build/release/app/vexo-farm; \
	else \
	  rm -rf $(SHOTS) build/run-data && mkdir -p $(SHOTS) && \
	  ./build/release/app/vexo-farm --headless --autoplay --seed 1 --seconds 600 --quit-after-level 1 \
	    --data build/run-data --screenshot-every 600 $(SHOTS) --screenshot $(SHOTS)/last.png && \
	  echo "no display: played level 1 headless with --autoplay; screenshots in $(SHOTS)/"; \
	fi

# Debug under the sanitizers, then Release (where a freed address is reused at once), each under ctest
# (a process per test); then every Release test binary run directly (all its tests in one process).
test: setup
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	scripts/run_test_binaries -j $(JOBS) build/release

tsan: setup
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS) -L threads

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	scripts/run_benchmarks build/release/bench

clean:
	rm -rf build
