# The two commands: `make run` runs the game headless, `make test` builds and runs every test.
JOBS ?= $(shell nproc)
RUN_ARGS ?= --headless --seconds 5 --hierarchy

.PHONY: run test bench tsan setup clean

setup:
	@bash scripts/setup

run: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target vexo-farm
	./build/release/app/vexo-farm $(RUN_ARGS)

test: setup
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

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
