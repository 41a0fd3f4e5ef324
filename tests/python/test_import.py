import importlib

import pellrun


def test_version_and_names():
    assert pellrun.__version__ == "0.1.0"
    assert pellrun._pellrun.__version__ == "0.1.0"
    assert isinstance(pellrun.__all__, list)


def test_second_import_is_same_module():
    assert importlib.import_module("pellrun._pellrun") is pellrun._pellrun
