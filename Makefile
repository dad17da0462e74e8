# Thin wrapper over the two scripts the README gives.
.PHONY: run test sanitize bench clean
run:
	bash scripts/run.sh
test:
	bash scripts/test.sh
sanitize:
	VARNEL_SANITIZE=1 bash scripts/test.sh
bench:
	VARNEL_BENCH=ON bash scripts/build.sh && bash bench/run.sh
clean:
	rm -rf build build-sanitize
