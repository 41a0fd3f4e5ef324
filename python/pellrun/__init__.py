"""pellrun: the native core, re-exported under the package name.

The classes come from the native module ``pellrun._pellrun``. Its
``NativePanicError`` (derived from BaseException, not Exception) is raised
for internal faults of the native code; it is reachable here but is not one
of the public names in ``__all__``.
"""

from pellrun import _pellrun
from pellrun._pellrun import *  # noqa: F401,F403
from pellrun._pellrun import NativePanicError  # noqa: F401

__version__ = _pellrun.__version__
__all__ = list(_pellrun.__all__)
