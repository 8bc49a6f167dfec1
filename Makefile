# The two entry points of the README: play the game, or run every test.
.PHONY: play test build game bench fuzz format clean navmeshes

# The game opens in the camp; ARGS passes flags of your own (see the README).
ARGS ?=

play: game
	./build/release/castle-defence $(ARGS)

# Only the game: the tests and benchmarks are more than half of the compile time.
game:
	scripts/setup.sh release --target castle-defence

build:
	scripts/setup.sh release

test:
	scripts/setup.sh asan
	cd build/asan && ctest --output-on-failure -j $$(nproc)

bench:
	scripts/setup.sh release
	for b in build/release/bench/bench_*; do $$b; done

# Each fuzz target for FUZZ_SECONDS (default 15) from its shipped corpus; installs clang when it is missing.
fuzz:
	scripts/fuzz.sh

# Bakes the navigation meshes the battle and the camp build into content/NavMeshes (run it after changing
# a scene's ground or the mesh settings; a test says when the shipped ones are out of date).
navmeshes: game
	rm -rf build/navmesh-data content/NavMeshes
	./build/release/castle-defence --headless --data-dir build/navmesh-data --level 1 --auto --bake-navmeshes content/NavMeshes >/dev/null
	./build/release/castle-defence --headless --data-dir build/navmesh-data --seconds 0.5 --bake-navmeshes content/NavMeshes
	rm -rf build/navmesh-data

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
