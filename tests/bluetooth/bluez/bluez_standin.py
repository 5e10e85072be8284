'''A BlueZ stand-in for the Bluetooth kit's tests: dbusmock's bluez5 template
with one adapter (hci0) and the devices the parameters name, extended by
what the kit needs and the template leaves out: Pair asks the registered
agent for a PIN or a numeric comparison, ConnectProfile hands a registered
client profile one end of a stream socket, and mock methods let a test make
a device pair on its own, connect in, drop its links, power the adapter off
or take BlueZ off the bus.

Parameters (JSON):
  devices: list of {address, name, class, uuids, pairing ("ssp" or "pin"),
           pin, paired, inRange, socket}
    socket: a Unix socket path whose server is the device's far end (the
            simulated chair); without it the device echoes what it gets.
'''

import json
import os
import socket
import threading

import dbus
import dbus.exceptions
import dbus.lowlevel

from dbusmock import OBJECT_MANAGER_IFACE, mockobject
from dbusmock.templates import bluez5

BUS_NAME = bluez5.BUS_NAME
MAIN_OBJ = bluez5.MAIN_OBJ
SYSTEM_BUS = bluez5.SYSTEM_BUS
IS_OBJECT_MANAGER = bluez5.IS_OBJECT_MANAGER

ADAPTER = 'hci0'
ADAPTER_PATH = '/org/bluez/' + ADAPTER
COMPARISON_NUMBER = 482913

state = {
    'devices': {},      # device path -> spec
    'agents': {},       # agent path -> owner
    'default_agent': None,
    'profiles': {},     # profile path -> (owner, uuid, role)
    'echo_ends': [],    # our ends of echo links
}


def device_path(address):
    return ADAPTER_PATH + '/dev_' + address.replace(':', '_').upper()


def error(name, text):
    return dbus.exceptions.DBusException(text, name=name)


def watch_registrations(bus, message):
    '''Notes who registered which agent or profile: the template does not.'''
    if message.get_type() == 1:  # method call
        note_registration(message)
    return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED


def note_registration(message):
    member = message.get_member()
    args = message.get_args_list()
    if member == 'RegisterAgent' and args:
        state['agents'][str(args[0])] = message.get_sender()
    elif member == 'RequestDefaultAgent' and args:
        state['default_agent'] = str(args[0])
    elif member == 'UnregisterAgent' and args:
        state['agents'].pop(str(args[0]), None)
        if state['default_agent'] == str(args[0]):
            state['default_agent'] = None
    elif member == 'RegisterProfile' and len(args) >= 3:
        role = str(args[2].get('Role', ''))
        state['profiles'][str(args[0])] = (message.get_sender(), str(args[1]).lower(), role)
    elif member == 'UnregisterProfile' and args:
        state['profiles'].pop(str(args[0]), None)


def agent():
    path = state['default_agent']
    owner = state['agents'].get(path) if path else None
    if not owner:
        raise error('org.bluez.Error.AuthenticationFailed', 'no agent')
    bus = mockobject.objects['/'].connection
    return dbus.Interface(bus.get_object(owner, path, introspect=False), 'org.bluez.Agent1')


def set_device_props(path, changed):
    device = mockobject.objects[path]
    for key, value in changed.items():
        device.props[bluez5.DEVICE_IFACE][key] = value
    device.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as',
                      [bluez5.DEVICE_IFACE, changed, []])


def authenticate(path):
    '''Runs the device's pairing method against our agent; True when paired.'''
    spec = state['devices'][path]
    try:
        if spec.get('pairing') == 'pin':
            pin = agent().RequestPinCode(dbus.ObjectPath(path), timeout=10)
            if str(pin) != spec.get('pin', ''):
                return False
        else:
            agent().RequestConfirmation(dbus.ObjectPath(path), dbus.UInt32(COMPARISON_NUMBER), timeout=10)
    except dbus.exceptions.DBusException:
        return False
    set_device_props(path, {'Paired': dbus.Boolean(True, variant_level=1)})
    return True


def pair(device):
    path = device.__dbus_object_path__
    if device.props[bluez5.DEVICE_IFACE]['Paired']:
        raise error('org.bluez.Error.AlreadyExists', 'Already Exists')
    if not authenticate(path):
        raise error('org.bluez.Error.AuthenticationFailed', 'Authentication Failed')


def start_discovery(adapter):
    adapter.props[bluez5.ADAPTER_IFACE]['Discovering'] = dbus.Boolean(True, variant_level=1)
    adapter.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [
        bluez5.ADAPTER_IFACE, {'Discovering': dbus.Boolean(True, variant_level=1)}, []])
    for path, spec in state['devices'].items():
        if spec.get('inRange', True):
            set_device_props(path, {'RSSI': dbus.Int16(-60, variant_level=1)})


def stop_discovery(adapter):
    adapter.props[bluez5.ADAPTER_IFACE]['Discovering'] = dbus.Boolean(False, variant_level=1)


def echo(end):
    try:
        while True:
            data = end.recv(4096)
            if not data:
                break
            end.sendall(data)
    except OSError:
        pass


def hand_over(owner, profile_path, path, far):
    '''Gives the profile the socket; False when it refused the link.'''
    bus = mockobject.objects['/'].connection
    profile = dbus.Interface(bus.get_object(owner, profile_path, introspect=False), 'org.bluez.Profile1')
    try:
        profile.NewConnection(dbus.ObjectPath(path), dbus.types.UnixFd(far.fileno()),
                              dbus.Dictionary({}, signature='sv'), timeout=10)
        return True
    except dbus.exceptions.DBusException:
        return False
    finally:
        far.close()  # the profile holds its own copy now


def open_far_end(spec):
    '''The socket to hand over, connected to the device's far end.'''
    if spec.get('socket'):
        far = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        far.connect(spec['socket'])
        return far
    near, far = socket.socketpair()
    state['echo_ends'].append(near)
    threading.Thread(target=echo, args=(near,), daemon=True).start()
    return far


def connect_profile(device, uuid):
    path = device.__dbus_object_path__
    spec = state['devices'][path]
    uuid = str(uuid).lower()
    if not spec.get('inRange', True):
        raise error('org.bluez.Error.Failed', 'Host is down')
    if uuid not in [u.lower() for u in spec.get('uuids', [])]:
        raise error('org.bluez.Error.Failed', 'br-connection-refused')
    for profile_path, (owner, profile_uuid, role) in list(state['profiles'].items()):
        if profile_uuid == uuid and role != 'server':
            try:
                far = open_far_end(spec)
            except OSError:
                raise error('org.bluez.Error.Failed', 'br-connection-refused')
            if hand_over(owner, profile_path, path, far):
                set_device_props(path, {'Connected': dbus.Boolean(True, variant_level=1)})
                return
            raise error('org.bluez.Error.Failed', 'br-connection-canceled')
    raise error('org.bluez.Error.NotAvailable', 'no profile for the UUID')


def remote_pair(_mock, address):
    return 'paired' if authenticate(device_path(str(address))) else 'refused'


def connect_in(_mock, address, uuid):
    path = device_path(str(address))
    for profile_path, (owner, profile_uuid, role) in list(state['profiles'].items()):
        if profile_uuid == str(uuid).lower() and role == 'server':
            far = open_far_end(state['devices'][path])
            return 'taken' if hand_over(owner, profile_path, path, far) else 'refused'
    return 'nobody listens'


def drop_links(_mock):
    for end in state['echo_ends']:
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        end.close()
    state['echo_ends'] = []


def set_powered(_mock, powered):
    adapter = mockobject.objects[ADAPTER_PATH]
    adapter.props[bluez5.ADAPTER_IFACE]['Powered'] = dbus.Boolean(powered, variant_level=1)
    adapter.EmitSignal(dbus.PROPERTIES_IFACE, 'PropertiesChanged', 'sa{sv}as', [
        bluez5.ADAPTER_IFACE, {'Powered': dbus.Boolean(powered, variant_level=1)}, []])


def leave_bus(mock):
    '''BlueZ goes away: the name is released, the process stays.'''
    mock.connection.release_name(BUS_NAME)


def load(mock, parameters):
    # The template's helpers find the main object here; the mock's main sets it only after load.
    mockobject.objects['/'] = mock
    bluez5.load(mock, parameters)
    mock.connection.add_message_filter(watch_registrations)
    mock.AddMethods(bluez5.BLUEZ_MOCK_IFACE, [
        ('RemotePair', 's', 's', remote_pair),
        ('ConnectIn', 'ss', 's', connect_in),
        ('DropLinks', '', '', drop_links),
        ('SetPowered', 'b', '', set_powered),
        ('LeaveBus', '', '', leave_bus),
    ])
    if parameters.get('noAdapter'):
        return
    bluez5.AddAdapter(mock, ADAPTER, 'Stand-in radio')
    adapter = mockobject.objects[ADAPTER_PATH]
    adapter.props[bluez5.ADAPTER_IFACE]['Address'] = dbus.String('02:1A:7D:0B:22:01', variant_level=1)
    adapter.AddMethods(bluez5.ADAPTER_IFACE, [('StartDiscovery', '', '', start_discovery),
                                              ('StopDiscovery', '', '', stop_discovery)])
    if not parameters.get('powered', True):
        adapter.props[bluez5.ADAPTER_IFACE]['Powered'] = dbus.Boolean(False, variant_level=1)
    for spec in parameters.get('devices', []):
        path = bluez5.AddDevice(mock, ADAPTER, spec['address'], spec.get('name', ''))
        device = mockobject.objects[path]
        device.props[bluez5.DEVICE_IFACE]['Class'] = dbus.UInt32(spec.get('class', 0), variant_level=1)
        device.props[bluez5.DEVICE_IFACE]['UUIDs'] = dbus.Array(spec.get('uuids', []), signature='s',
                                                                 variant_level=1)
        device.props[bluez5.DEVICE_IFACE]['Paired'] = dbus.Boolean(spec.get('paired', False), variant_level=1)
        del device.props[bluez5.DEVICE_IFACE]['RSSI']  # seen only by an inquiry
        device.AddMethods(bluez5.DEVICE_IFACE, [
            ('Pair', '', '', pair),
            ('ConnectProfile', 's', '', connect_profile),
        ])
        state['devices'][path] = spec
