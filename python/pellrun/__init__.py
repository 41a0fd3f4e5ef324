"""pellrun: the native core, re-exported under the package name."""

from pellrun import _pellrun
from pellrun._pellrun import *  # noqa: F401,F403

__version__ = _pellrun.__version__
__all__ = list(_pellrun.__all__)
